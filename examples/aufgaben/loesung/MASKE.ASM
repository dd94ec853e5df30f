; MASKE - Lösung: AND löscht, OR setzt, XOR kehrt um
        MOV A,[80]
        AND A,0F
        MOV [81],A
        MOV A,[80]
        OR A,80
        MOV [82],A
        MOV A,[80]
        XOR A,01
        MOV [83],A
