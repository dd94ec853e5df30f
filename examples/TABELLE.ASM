; TABELLE - walking a table in the Datensegment up to its end mark
; Shows:  B steps through the table at 90 until it finds the end mark 00;
;         A adds up the values on the way.
; Watch:  B on the address bus on every MOV C,[B], ZR after CMP C,00 when the
;         end mark is reached, and JZ leaving the loop.
; Result: 03 + 05 + 07 + 02 = 11h at 80; B = 94, the end mark's address.
; expect: Programmende A=11 B=94 C=00 [80]=11

table = 90
mark  = 00

        MOV B,table
        MOV A,00
next:   MOV C,[B]
        CMP C,mark      ; ZR at the end mark
        JZ done
        ADD A,C
        INC B
        JMP next
done:   MOV [80],A

90: 03 05 07 02 00
