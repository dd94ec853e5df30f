; SUMME - die Summe 1 + 2 + ... + n
; SUMME - the sum 1 + 2 + ... + n
; Lektion 3 / Lesson 3
; Zeigt:    C zählt von n bis 1 herunter, während A jeden Wert addiert; die
;           Schleife endet, wenn DEC C den Wert 0 ergibt und JNZ nicht mehr springt.
; Achten:   auf A, das bei jedem ADD A,C um C wächst (A2 und OP an der ALU), auf
;           C, das kleiner wird, und auf ZR nach dem letzten DEC C.
; Ergebnis: 1 + 2 + 3 + 4 + 5 = 15 = 0Fh in A und bei 80.
; Shows:  C counts down from n to 1 while A adds each value; the loop ends
;         when DEC C makes C zero and JNZ no longer jumps.
; Watch:  A growing by C on every ADD A,C (A2 and OP at the ALU), C shrinking,
;         and ZR after the last DEC C.
; Result: 1 + 2 + 3 + 4 + 5 = 15 = 0Fh in A and at 80.
; expect after 8: A=09 C=03 IP=05
; expect: Programmende A=0F C=00 [80]=0F

n = 05

        MOV A,00
        MOV C,n
loop:   ADD A,C         ; A = A + C
        DEC C           ; next smaller value
        JNZ loop        ; until C is 0
        MOV [80],A
