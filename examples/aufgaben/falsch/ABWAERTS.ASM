; ABWAERTS - falsch: zählt vor dem Schreiben, schreibt n-1, ..., 0
        MOV B,90
        MOV C,[80]
loop:   DEC C
        MOV [B],C
        INC B
        ADD C,00
        JNZ loop
