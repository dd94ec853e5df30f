; BETRAG - falsch: kehrt die positiven Zahlen um statt der negativen
        MOV A,[80]
        ADD A,00
        JS done
        NOT A
        INC A
done:   MOV [81],A
