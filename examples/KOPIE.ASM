; KOPIE - einen Block über B kopieren
; KOPIE - copying a block through B
; Lektion 12 / Lesson 12
; Zeigt:    nur B kann in den Speicher zeigen, also wechselt B zwischen der
;           Quelle bei 90 und der Kopie bei A0: ADD B,10 geht zur Kopie, ADD B,F1
;           (also B - 0F) zurück zum nächsten Quellbyte.
; Achten:   auf den Adressbus, der bei MOV A,[B] und MOV [B],A den Wert von B
;           trägt, auf das kopierte Byte auf dem Weg vom Datensegment nach A und
;           zurück, und auf das Datensegment-Fenster, das sich bei A0..A3 füllt.
; Ergebnis: 48 41 4C 4F von 90..93 nach A0..A3 kopiert.
; Shows:  only B can point into memory, so B alternates between the source at
;         90 and the copy at A0: ADD B,10 goes to the copy, ADD B,F1 (that is
;         B - 0F) back to the next source byte.
; Watch:  the address bus carrying B on MOV A,[B] and MOV [B],A, the copied byte
;         travelling from the Datensegment to A and back, and the Datensegment
;         window filling A0..A3.
; Result: 48 41 4C 4F copied from 90..93 to A0..A3.
; expect: Programmende B=94 C=00 [A0]=48 [A1]=41 [A2]=4C [A3]=4F

        MOV B,90
        MOV C,04        ; bytes to copy
loop:   MOV A,[B]       ; read from the source
        ADD B,10
        MOV [B],A       ; write the copy
        ADD B,F1        ; back to the source, one further
        DEC C
        JNZ loop

90: 48 41 4C 4F
