; MAXLISTE - falsch: ein Wert 00 wird für größer gehalten
list = 90

        MOV B,list
        MOV C,[80]
        MOV A,[B]
next:   DEC C
        JZ done
        INC B
        CMP A,[B]
        JC next
        MOV A,[B]
        JMP next
done:   MOV [81],A
