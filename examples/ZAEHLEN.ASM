; ZAEHLEN - Zählen von 00 bis 0A
; ZAEHLEN - counting from 00 to 0A
; Lektion 2 / Lesson 2
; Zeigt:    eine Schleife, die A mit INC hochzählt, mit CMP prüft und mit JNZ
;           zurückspringt, bis A den Endwert erreicht; der Endwert ist eine
;           benannte Konstante, das Sprungziel eine Marke.
; Achten:   auf das Register A nach jedem INC, auf ZR in F, sobald CMP A = 0A
;           findet, und auf IP, das bei jedem JNZ mit Sprung auf 03 zurückgeht.
; Ergebnis: A = 0A, abgelegt bei 80.
; Shows:  a loop that counts A up with INC, tests it with CMP and jumps back
;         with JNZ until A reaches the end value; the end value is a named
;         constant, the jump target a label.
; Watch:  the A register box after each INC, ZR in F turning on when CMP finds
;         A = 0A, and IP going back to 03 on every taken JNZ.
; Result: A = 0A, stored at 80.
; expect after 4: A=01 IP=03
; expect: Programmende A=0A F=09 [80]=0A

last = 0A

        MOV A,00
loop:   INC A           ; A = A + 1
        CMP A,last      ; ZR once A = last
        JNZ loop        ; not yet: count on
        MOV [80],A      ; keep the result in the Datensegment
