; MAXLISTE - Lösung: der größte Wert der Liste ab 90 nach 81
; CMP A,00 setzt kein CY, darum wird ein Wert 00 vorher übersprungen.
list = 90

        MOV B,list
        MOV C,[80]      ; Länge der Liste
        MOV A,[B]       ; der erste Wert ist der größte bisher
next:   DEC C
        JZ done
        INC B
        MOV D,[B]
        ADD D,00        ; ZR: der Wert ist 00, nie größer
        JZ next
        CMP A,D         ; CY: A >= D
        JC next
        MOV A,D         ; ein größerer Wert
        JMP next
done:   MOV [81],A
