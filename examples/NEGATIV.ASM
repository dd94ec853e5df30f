; NEGATIV - negative Zahlen im Zweierkomplement: NOT, INC und JNS
; NEGATIV - negative numbers in two's complement: NOT, INC and JNS
; Lektion 9 / Lesson 9
; Zeigt:    -x ist NOT x plus 1: aus 05 wird FA, dann FB. x + (-x) ergibt 00 mit
;           CY. 03 + FB = FE ist -02: Bit 7 (NG) sagt "negativ", CY gelöscht
;           heißt, 03 - 05 musste borgen. JNS springt nur bei positivem
;           Ergebnis; sonst bildet NOT und INC den Betrag 02.
; Achten:   auf "Negiere A" und "Addiere A + 1" an der ALU, auf NG nach INC A,
;           auf CY und ZR nach ADD A,[80], und darauf, dass JNS nicht springt.
; Ergebnis: FB (= -05) bei 81, FE (= -02) bei 83, der Betrag 02 bei 84.
; Shows:    -x is NOT x plus 1: 05 becomes FA, then FB. x + (-x) gives 00 with
;           CY. 03 + FB = FE is -02: bit 7 (NG) says "negative", CY clear
;           says 03 - 05 had to borrow. JNS jumps only on a positive result;
;           else NOT and INC make the amount 02.
; Watch:    "Negiere A" and "Addiere A + 1" at the ALU, NG after INC A, CY and
;           ZR after ADD A,[80], and JNS not jumping.
; Result:   FB (= -05) at 81, FE (= -02) at 83, the amount 02 at 84.
; expect after 3: A=FB F=80
; expect after 5: A=00 F=09
; expect after 7: A=FE F=80
; expect: Programmende A=02 F=00 [81]=FB [83]=FE [84]=02

        MOV A,[80]      ; 05
        NOT A           ; FA: every bit flipped
        INC A           ; FB = -05 in two's complement: NG
        MOV [81],A
        ADD A,[80]      ; FB + 05 = 100: 00 with CY and ZR
        MOV A,[82]      ; 03
        ADD A,[81]      ; 03 + FB = FE = -02: NG, no carry (a borrow)
        MOV [83],A
        JNS positive    ; NG set: no jump
        NOT A           ; FE -> 01
        INC A           ; 01 -> 02: the amount of -02
positive: MOV [84],A

80: 05 00 03
