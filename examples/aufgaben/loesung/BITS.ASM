; BITS - Lösung: die Einsen von [80] nach 81
        MOV A,[80]
        MOV D,08        ; acht Bits
        MOV C,00        ; gezählte Einsen
loop:   ADD A,A         ; Bit 7 ins CY
        JNC zero
        INC C
zero:   DEC D
        JNZ loop
        MOV [81],C
