; ABGLEICH - falsch: hält gleiche Bytes für größer
        MOV A,[80]
        MOV D,[81]
        MOV C,01
        ADD D,00
        JZ done
        CMP A,D
        JC done
        MOV C,FF
done:   MOV [82],C
