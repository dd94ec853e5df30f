; SPRUNG14 - ein Sprung mitten in einen Befehl, absichtlich abgelehnt
; SPRUNG14 - a jump into the middle of an instruction, refused on purpose
; Lektion 17 / Lesson 17
; Zeigt:    ein Sprungziel muss das erste Byte eines Befehls sein. 02 ist das
;           zweite Byte von MOV A,05 (sein Wert 05), kein Opcode, also lehnt das
;           Steuerwerk den Sprung mit Fehler 14 ab.
; Achten:   auf das Codesegment-Fenster: 01 enthält 43, 02 den Operanden 05;
;           auf das Fehlerfenster nach der Bedingungsprüfung.
; Ergebnis: Fehler 14; A = 05, IP = 03.
; Shows:  a jump target must be the first byte of an instruction. 02 is the
;         second byte of MOV A,05 (its value 05), not an opcode, so the control
;         unit refuses the jump with Fehler 14.
; Watch:  the Codesegment window: 01 holds 43, 02 the operand 05; the error
;         window after the condition check.
; Result: Fehler 14; A = 05, IP = 03.
; expect: Fehler 14 A=05 IP=03

start:  MOV A,05
        JMP 02          ; the operand of MOV A,05
        JMP start
