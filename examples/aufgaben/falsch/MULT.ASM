; MULT - falsch: beginnt mit dem ersten Faktor statt mit 00
        MOV B,[80]
        MOV C,[81]
        MOV A,B
loop:   ADD A,B
        DEC C
        JNZ loop
        MOV [82],A
