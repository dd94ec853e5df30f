; GROESSER - die größere von zwei Zahlen
; GROESSER - the larger of two numbers
; Lektion 6 / Lesson 6
; Zeigt:    CMP A,B vergleicht, ohne A oder B zu ändern; sein Übertrag sagt,
;           welche Zahl größer ist, und JC wählt den Weg.
; Achten:   auf F nach CMP A,B: CY gesetzt heißt A >= B (B nicht 0), CY gelöscht
;           heißt B ist größer; dann darauf, welcher der beiden MOV-Befehle läuft.
; Ergebnis: die größere von 23 und 41, also 41, bei 82.
;           (CMP mit dem zweiten Operanden 00 setzt CY nie: siehe FLAGS.CPU.)
; Shows:  CMP A,B compares without changing A or B; its carry tells which one
;         is larger, and JC chooses the way.
; Watch:  F after CMP A,B: CY set means A >= B (B not 0), CY clear means B is
;         larger; then which of the two MOV instructions runs.
; Result: the larger of 23 and 41, that is 41, at 82.
;         (CMP with a second operand 00 never sets CY: see FLAGS.CPU.)
; expect: Programmende A=41 B=41 [82]=41

        MOV A,[80]
        MOV B,[81]
        CMP A,B         ; CY: A >= B
        JC keep
        MOV A,B         ; B is the larger one
keep:   MOV [82],A

80: 23 41
