; SPRUNG13 - a jump behind the program end, refused on purpose
; Shows:  a jump target must lie inside the program. JMP 40 points far behind
;         the last instruction, so the control unit refuses it with Fehler 13
;         and the registers stay as they were before the jump.
; Watch:  the error window after the condition check; IP stays at 03, on the
;         refused jump.
; Result: Fehler 13; A = 01, IP = 03.
; expect: Fehler 13 A=01 IP=03

        MOV A,01
        JMP 40          ; behind the program end
        INC A           ; never reached
