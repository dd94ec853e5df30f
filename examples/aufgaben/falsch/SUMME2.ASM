; SUMME2 - falsch: addiert [80] zweimal
        MOV A,[80]
        ADD A,[80]
        MOV [82],A
