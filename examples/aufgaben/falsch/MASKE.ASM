; MASKE - falsch: die Maske behält die oberen statt der unteren Bits
        MOV A,[80]
        AND A,F0
        MOV [81],A
        MOV A,[80]
        OR A,80
        MOV [82],A
        MOV A,[80]
        XOR A,01
        MOV [83],A
