; ABWAERTS - Lösung: n, n-1, ..., 1 ab 90
        MOV B,90
        MOV C,[80]
loop:   MOV [B],C
        INC B
        DEC C
        JNZ loop
