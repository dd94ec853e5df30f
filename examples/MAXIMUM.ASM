; MAXIMUM - der größte Wert einer Liste im Datensegment
; MAXIMUM - the largest value of a list in the Datensegment
; Lektion 13 / Lesson 13
; Zeigt:    B läuft mit [B] durch die Liste bei 90; A behält den größten bisher
;           gesehenen Wert; C zählt die Werte, die noch anzusehen sind.
; Achten:   auf das Byte unter B im Datensegment bei jedem MOV A,[B] und
;           CMP A,[B], auf B, das hochzählt, und darauf, ob JC MOV A,[B] überspringt.
; Ergebnis: der größte von 17 42 08 3C 29, also 42, bei 80.
; Shows:  B walks through the list at 90 with [B]; A keeps the largest value
;         seen so far; C counts the values still to look at.
; Watch:  the Datensegment byte under B lighting up on every MOV A,[B] and
;         CMP A,[B], B counting up, and whether JC jumps over MOV A,[B].
; Result: the largest of 17 42 08 3C 29, that is 42, at 80.
; expect: Programmende A=42 B=94 C=00 [80]=42

list  = 90
count = 05

        MOV B,list
        MOV C,count
        MOV A,[B]       ; the first value is the largest so far
next:   DEC C
        JZ done         ; every value seen
        INC B
        CMP A,[B]       ; CY: A >= the next value
        JC next
        MOV A,[B]       ; a larger one
        JMP next
done:   MOV [80],A

90: 17 42 08 3C 29
