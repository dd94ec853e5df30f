; FLAGS - die Flags nach ADD, Subtraktion, DEC und CMP
; FLAGS - the flags after ADD, subtraction, DEC and CMP
; Lektion 5 / Lesson 5
; Zeigt:    CY, ZR und NG nach jeder Operation. Es gibt kein SUB: A - 03 ist
;           A + FD (FD ist 03 bitweise umgekehrt und plus 1); CY gesetzt heißt
;           dann "kein Borgen". DEC ist eine Addition von FF, darum setzt DEC
;           CY immer, wenn A nicht 00 war. CMP x,y rechnet x - y ebenso; mit
;           y = 00 setzt es CY nie.
; Achten:   auf das Flag-Feld F nach jedem Befehl (mit Befehl, F3):
;           ADD A,80 auf 80 -> 00: CY ZR (09)     ADD A,FD auf 05 -> 02: CY (01)
;           ADD A,FB auf 03 -> FE: NG (80)        DEC A auf 01 -> 00: CY ZR (09)
;           DEC A auf 00 -> FF: nur NG (80)       CMP A,FF auf FF: CY ZR (09)
;           CMP A,00 auf FF: nur NG (80)
; Ergebnis: am Ende A = FF, F = 80.
; Shows:  CY, ZR and NG after each operation. There is no SUB: A - 03 is
;         A + FD (FD is 03 negated and plus 1); CY set then means "no borrow".
;         DEC is an addition of FF, so DEC sets CY whenever A was not 00.
;         CMP x,y computes x - y the same way; with y = 00 it never sets CY.
; Watch:  the flag box F after every instruction (use Befehl):
;         ADD A,80 on 80 -> 00: CY ZR (09)     ADD A,FD on 05 -> 02: CY (01)
;         ADD A,FB on 03 -> FE: NG (80)        DEC A on 01 -> 00: CY ZR (09)
;         DEC A on 00 -> FF: NG only (80)      CMP A,FF on FF: CY ZR (09)
;         CMP A,00 on FF: NG only (80)
; Result: A = FF, F = 80 at the end.
; expect after 2: A=00 F=09
; expect after 4: A=02 F=01
; expect after 6: A=FE F=80
; expect after 8: A=00 F=09
; expect after 9: A=FF F=80
; expect after 10: A=FF F=09
; expect: Programmende A=FF F=80

        MOV A,80
        ADD A,80        ; 80 + 80 = 100: the carry leaves A = 00
        MOV A,05
        ADD A,FD        ; 05 - 03
        MOV A,03
        ADD A,FB        ; 03 - 05 = -2 = FE
        MOV A,01
        DEC A           ; 01 + FF = 100: carry
        DEC A           ; 00 + FF = FF: no carry
        CMP A,FF        ; equal
        CMP A,00        ; 00 as second operand: no carry
