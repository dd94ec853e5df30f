; TABELLE - Lösung: [81] = Tabelle[A0 + [80]]
        MOV B,A0
        ADD B,[80]      ; die Zeile der Tabelle
        MOV A,[B]
        MOV [81],A

A0: 00 01 04 09 10 19 24 31 40 51 64 79 90 A9 C4 E1
