; ABGLEICH - Lösung: 01, 00 oder FF nach 82
; CMP A,00 setzt kein CY, darum wird [81] = 00 vorher geprüft.
        MOV A,[80]
        MOV D,[81]
        MOV C,00        ; gleich
        CMP A,D
        JZ done
        MOV C,01        ; größer
        ADD D,00        ; ZR: [81] ist 00, [80] also größer
        JZ done
        CMP A,D         ; CY: A >= D
        JC done
        MOV C,FF        ; kleiner
done:   MOV [82],C
