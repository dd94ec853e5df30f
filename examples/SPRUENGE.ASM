; SPRUENGE - bedingte Sprünge nach NG und CY: JS, JNS, JC, JNC
; SPRUENGE - conditional jumps on NG and CY: JS, JNS, JC, JNC
; Lektion 7 / Lesson 7
; Zeigt:    jeder bedingte Sprung prüft ein Flag des letzten ALU-Befehls: JS und
;           JNS das Vorzeichen NG (Bit 7 des Ergebnisses), JC und JNC den
;           Übertrag CY. MOV ändert F nicht, also gelten die Flags weiter.
;           70 + 50 + 60 = 120h: das untere Byte 20 und der Übertrag 01.
; Achten:   auf "F -> Steuerung" und "Bedingung prüfen" bei jedem Sprung, auf
;           NG nach dem ersten ADD (C0 hat Bit 7), auf CY nach dem zweiten, und
;           darauf, welche MOV-Befehle übersprungen werden.
; Ergebnis: A = 20, bei 83; C = 01 (der Übertrag), bei 84; B = 01 (C0 hatte
;           Bit 7); D bleibt 00, JNC und JC springen über ihre MOV D.
; Shows:    every conditional jump tests a flag of the last ALU instruction: JS
;           and JNS the sign NG (bit 7 of the result), JC and JNC the carry CY.
;           MOV leaves F alone, so the flags still hold after it.
;           70 + 50 + 60 = 120h: the low byte 20 and the carry 01.
; Watch:    "F -> Steuerung" and "Bedingung prüfen" on every jump, NG after the
;           first ADD (C0 has bit 7), CY after the second, and which MOV
;           instructions are jumped over.
; Result:   A = 20, at 83; C = 01 (the carry), at 84; B = 01 (C0 had bit 7);
;           D stays 00, JNC and JC jump over their MOV D.
; expect after 2: A=C0 F=80
; expect after 7: A=20 F=01 IP=13
; expect: Programmende A=20 B=01 C=01 D=00 F=01 [83]=20 [84]=01

        MOV A,[80]      ; 70
        ADD A,[81]      ; 70 + 50 = C0: NG set, CY clear
        JNS plus        ; NG set: no jump
        MOV B,01        ; B = 01: bit 7 of the sum is set
plus:   JNC first       ; CY clear: jump
        MOV D,01        ; jumped over
first:  ADD A,[82]      ; C0 + 60 = 120: A = 20, CY set, NG clear
        JC  carry       ; CY set: jump
        MOV D,02        ; jumped over
carry:  MOV C,01        ; the carry: the high byte of the sum
        JS  skip        ; NG clear: no jump
        MOV [83],A      ; the low byte
skip:   MOV [84],C      ; the high byte

80: 70 50 60
