; INDIREKT - indirekte Adressierung mit [B]
; INDIREKT - memory-indirect addressing with [B]
; Lektion 10 / Lesson 10
; Zeigt:    [B] ist das Byte an der Adresse, die in B steht: derselbe Befehl
;           liest nach INC B ein anderes Byte. INC [B] ändert ein Byte im
;           Speicher selbst.
; Achten:   auf B, das vor jedem Zugriff mit [B] auf den Adressbus geht, auf den
;           Wert "Speicher" an der ALU und auf das Byte bei 93, das sich zweimal
;           ändert.
; Ergebnis: A = 10 + 20 + 30 = 60, nach 93 geschrieben und dann auf 61 erhöht.
; Shows:  [B] is the byte at the address held in B: the same instruction reads
;         a different byte after INC B. INC [B] changes a byte in memory itself.
; Watch:  B going to the address bus before each [B] access, the "Speicher"
;         value at the ALU, and the byte at 93 changing twice.
; Result: A = 10 + 20 + 30 = 60, written to 93 and then increased to 61.
; expect: Programmende A=60 B=93 [90]=10 [93]=61

        MOV B,90
        MOV A,[B]       ; 10
        INC B
        ADD A,[B]       ; + 20
        INC B
        ADD A,[B]       ; + 30
        INC B
        MOV [B],A       ; 60 to 93
        INC [B]         ; 93 now holds 61

90: 10 20 30
