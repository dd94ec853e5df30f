; EINZEL - Einzelbefehl und Register: die Maschine von Hand bedienen
; EINZEL - single commands and registers: working the machine by hand
; Lektion 1 / Lesson 1
; Zeigt:    die Befehlsbearbeitung ohne eigene Schleife. Mit <F7> (Register)
;           bekommt ein Register einen Wert, etwa B:03; mit <F4> (Einzelbefehl)
;           läuft ein Befehl, der nicht im Programm steht, etwa INC A; <F3>
;           führt den nächsten Programmbefehl aus, <F8> nimmt ihn zurück.
; Achten:   auf B im Registerblock nach <F7> B:03, auf das Einzelbefehl-Fenster
;           im Codesegment, solange der Befehl wartet, und darauf, dass IP nach
;           dem Einzelbefehl dort bleibt, wo es war.
; Ergebnis: ohne Eingriff A = 05, bei 81 abgelegt; mit B:03 vor ADD A,B ist es
;           08, mit dem Einzelbefehl INC A vor MOV [81],A eins mehr.
; Shows:    the command menu without a loop of its own. <F7> (Register) gives
;           a register a value, say B:03; <F4> (Single command) runs an
;           instruction that is not in the program, say INC A; <F3> runs the
;           next instruction of the program, <F8> takes it back.
; Watch:    B in the register block after <F7> B:03, the single command's window
;           in the Codesegment while it waits, and IP staying where it was after
;           the single command.
; Result:   without a change A = 05, kept at 81; with B:03 before ADD A,B it is
;           08, with the single command INC A before MOV [81],A one more.
; expect after 2: A=05 B=00 IP=04
; expect: Programmende A=05 [80]=05 [81]=05

        MOV A,[80]      ; 05
        ADD A,B         ; + B: 00, or what <F7> put there
        MOV [81],A      ; the result to the Datensegment

80: 05
