; SELBST - Code ist Daten: das Programm liest seine eigenen Bytes
; SELBST - code is data: the program reads its own bytes
; Lektion 15 / Lesson 15
; Zeigt:    im Von-Neumann-Rechner liegen Befehle und Daten im selben Speicher.
;           MOV A,[01] liest den Opcode des ersten Befehls (47 für MOV A,[nn]),
;           MOV A,[02] dessen zweites Byte, und [B] mit B = 00 das Programmende.
;           Lesen darf ein Befehl überall, schreiben nur ins Datensegment.
; Achten:   auf das Codesegment-Fenster: die Bytes, die dort stehen, wandern
;           über den Datenbus nach A und von dort ins Datensegment.
; Ergebnis: 47 bei 80, 01 bei 81, das Programmende 13 bei 82; dann die
;           Summe 13 + 47 + 01 = 5B bei 83.
; Shows:    in a von Neumann computer instructions and data share one memory.
;           MOV A,[01] reads the opcode of the first instruction (47 for
;           MOV A,[nn]), MOV A,[02] its second byte, and [B] with B = 00 the
;           program end. An instruction may read anywhere, write only into the
;           Datensegment.
; Watch:    the Codesegment window: the bytes shown there travel over the data
;           bus to A and from there into the Datensegment.
; Result:   47 at 80, 01 at 81, the program end 13 at 82; then the sum
;           13 + 47 + 01 = 5B at 83.
; expect after 1: A=47
; expect: Programmende A=5B B=00 [80]=47 [81]=01 [82]=13 [83]=5B

        MOV A,[01]      ; the opcode of this very instruction
        MOV [80],A
        MOV A,[02]      ; its second byte: the address 01
        MOV [81],A
        MOV B,00
        MOV A,[B]       ; byte 00: the program end
        MOV [82],A
        ADD A,[80]
        ADD A,[81]      ; 13 + 47 + 01
        MOV [83],A
