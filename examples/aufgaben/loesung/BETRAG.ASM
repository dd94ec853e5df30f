; BETRAG - Lösung: |[80]| nach 81
        MOV A,[80]
        ADD A,00        ; NG: Bit 7, das Vorzeichen
        JNS done
        NOT A           ; Zweierkomplement: umkehren, 1 dazu
        INC A
done:   MOV [81],A
