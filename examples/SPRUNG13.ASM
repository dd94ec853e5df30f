; SPRUNG13 - ein Sprung hinter das Programmende, absichtlich abgelehnt
; SPRUNG13 - a jump behind the program end, refused on purpose
; Lektion 16 / Lesson 16
; Zeigt:    ein Sprungziel muss im Programm liegen. JMP 40 zeigt weit hinter den
;           letzten Befehl, also lehnt das Steuerwerk ihn mit Fehler 13 ab, und
;           die Register bleiben, wie sie vor dem Sprung waren.
; Achten:   auf das Fehlerfenster nach der Bedingungsprüfung; IP bleibt auf 03,
;           beim abgelehnten Sprung.
; Ergebnis: Fehler 13; A = 01, IP = 03.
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
