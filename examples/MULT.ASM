; MULT - Multiplikation durch wiederholte Addition
; MULT - multiplication by repeated addition
; Lektion 4 / Lesson 4
; Zeigt:    die Maschine kann nicht multiplizieren: 06 x 07 ist siebenmal 06
;           addiert. Beide Faktoren kommen aus dem Datensegment, das Produkt
;           geht dorthin zurück.
; Achten:   auf das Lesen von [80] und [81] über Adress- und Datenbus, auf A,
;           das bei jedem Durchlauf um 06 wächst, und auf C, das die Durchläufe
;           bis 0 herunterzählt.
; Ergebnis: 06 x 07 = 42 = 2Ah bei 82. (Mit 00 als zweitem Faktor liefe die
;           Schleife 256-mal, denn DEC C macht aus 00 den Wert FF.)
; Shows:  the machine has no multiply: 06 x 07 is 06 added seven times.
;         Both factors come from the Datensegment, the product goes back there.
; Watch:  the read of [80] and [81] over the address and data buses, A growing
;         by 06 on every pass, C counting the passes down to 0.
; Result: 06 x 07 = 42 = 2Ah at 82. (With 00 as second factor the loop would
;         run 256 times, since DEC C makes FF of 00.)
; expect: Programmende A=2A B=06 C=00 [82]=2A

factor1 = 80
factor2 = 81
product = 82

        MOV B,[factor1]
        MOV C,[factor2]
        MOV A,00
loop:   ADD A,B
        DEC C
        JNZ loop
        MOV [product],A

80: 06 07
