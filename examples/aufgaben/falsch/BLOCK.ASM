; BLOCK - falsch: rückt nicht weiter, kopiert immer das erste Byte
        MOV B,90
        MOV C,[80]
loop:   MOV A,[B]
        ADD B,10
        MOV [B],A
        ADD B,F0
        DEC C
        JNZ loop
