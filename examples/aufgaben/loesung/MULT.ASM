; MULT - Lösung: [82] = [80] * [81], [81] mal [80] addiert
        MOV B,[80]
        MOV C,[81]
        MOV A,00
        ADD C,00        ; ZR: kein einziges Mal
        JZ done
loop:   ADD A,B
        DEC C
        JNZ loop
done:   MOV [82],A
