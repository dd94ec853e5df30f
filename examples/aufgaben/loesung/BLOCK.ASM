; BLOCK - Lösung: [80] Bytes von 90 nach A0
        MOV B,90
        MOV C,[80]      ; Anzahl
loop:   MOV A,[B]       ; lesen
        ADD B,10
        MOV [B],A       ; schreiben
        ADD B,F1        ; zurück zur Quelle, eins weiter
        DEC C
        JNZ loop
