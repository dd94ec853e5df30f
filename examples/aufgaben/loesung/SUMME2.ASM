; SUMME2 - Lösung: [82] = [80] + [81]
        MOV A,[80]
        ADD A,[81]
        MOV [82],A
