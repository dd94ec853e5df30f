; ABWAERTS - ein Countdown mit JNZ
; ABWAERTS - a countdown with JNZ
; Lektion 11 / Lesson 11
; Zeigt:    C zählt von 05 herunter; jeder Wert wird über [B] ins Datensegment
;           geschrieben; JNZ springt zurück, solange DEC C nicht 00 ergibt.
; Achten:   auf ZR in F: gelöscht nach DEC C, solange C nicht 0 ist, gesetzt nach
;           dem letzten, und auf die Bytes 80..84 im Datensegment-Fenster.
; Ergebnis: 05 04 03 02 01 bei 80..84; C = 00 mit CY und ZR (F = 09).
; Shows:  C counts down from 05; each value is written to the Datensegment
;         through [B]; JNZ jumps back as long as DEC C does not give 00.
; Watch:  ZR in F: clear after DEC C while C is not 0, set after the last one,
;         and the bytes 80..84 appearing in the Datensegment window.
; Result: 05 04 03 02 01 at 80..84; C = 00 with CY and ZR set (F = 09).
; expect after 8: B=82 C=04 [81]=04
; expect: Programmende B=85 C=00 F=09 [80]=05 [81]=04 [82]=03 [83]=02 [84]=01

        MOV B,80
        MOV C,05
loop:   MOV [B],C
        INC B
        DEC C
        JNZ loop
