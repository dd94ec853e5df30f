; TABELLE - eine Tabelle im Datensegment bis zu ihrer Endmarke durchlaufen
; TABELLE - walking a table in the Datensegment up to its end mark
; Lektion 14 / Lesson 14
; Zeigt:    B geht durch die Tabelle bei 90, bis es die Endmarke 00 findet; A
;           addiert unterwegs die Werte.
; Achten:   auf B auf dem Adressbus bei jedem MOV C,[B], auf ZR nach CMP C,00,
;           wenn die Endmarke erreicht ist, und auf JZ, das die Schleife verlässt.
; Ergebnis: 03 + 05 + 07 + 02 = 11h bei 80; B = 94, die Adresse der Endmarke.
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
