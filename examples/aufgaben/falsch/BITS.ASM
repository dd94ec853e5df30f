; BITS - falsch: prüft nur sieben Bits
        MOV A,[80]
        MOV D,07
        MOV C,00
loop:   ADD A,A
        JNC zero
        INC C
zero:   DEC D
        JNZ loop
        MOV [81],C
