; LOGIK - die logischen Befehle AND, OR, XOR und NOT mit ihren Flags
; LOGIK - the logic instructions AND, OR, XOR and NOT with their flags
; Lektion 8 / Lesson 8
; Zeigt:    die logischen Befehle wirken Bit für Bit: AND A,0F behält das untere
;           Halbbyte, OR A,0F setzt es, XOR A,FF kehrt jedes Bit um wie NOT A
;           (das Komplement). Sie setzen ZR und NG nach dem Ergebnis und
;           löschen CY immer; XOR eines Werts mit sich selbst gibt 00 mit ZR.
; Achten:   auf die Bitanzeige von A (5A = 0101 1010) nach jedem Befehl, auf
;           "UND A,OP", "ODER A,OP", "EX-ODER A,OP" und "Negiere A" im
;           Mikroschritt-Feld, und auf F: 00, 00, 80, 80, dann 08.
; Ergebnis: B = 0A, C = 5F, D = A5; A = 00 mit ZR (F = 08), weil NOT 5A und
;           XOR 5A,FF dasselbe A5 ergeben.
; Shows:    the logic instructions work bit by bit: AND A,0F keeps the low
;           nibble, OR A,0F sets it, XOR A,FF flips every bit as NOT A does (the
;           complement). They set ZR and NG by the result and always clear CY;
;           XOR of a value with itself gives 00 with ZR.
; Watch:    the bits of A (5A = 0101 1010) after every instruction, "UND A,OP",
;           "ODER A,OP", "EX-ODER A,OP" and "Negiere A" in the micro-step box,
;           and F: 00, 00, 80, 80, then 08.
; Result:   B = 0A, C = 5F, D = A5; A = 00 with ZR (F = 08), as NOT 5A and
;           XOR 5A,FF give the same A5.
; expect after 2: A=0A F=00
; expect after 8: A=A5 F=80
; expect after 11: A=A5 F=80
; expect: Programmende A=00 B=0A C=5F D=A5 F=08

value = 80

        MOV A,[value]   ; 5A = 0101 1010
        AND A,0F        ; 0000 1010 = 0A: the low nibble
        MOV B,A
        MOV A,[value]
        OR A,0F         ; 0101 1111 = 5F: the low nibble set
        MOV C,A
        MOV A,[value]
        XOR A,FF        ; 1010 0101 = A5: every bit flipped, NG
        MOV D,A
        MOV A,[value]
        NOT A           ; A5 again: NOT is the complement
        XOR A,D         ; A5 XOR A5 = 00: ZR

80: 5A
