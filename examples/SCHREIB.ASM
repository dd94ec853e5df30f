; SCHREIB - ein Schreiben außerhalb des Datensegments, absichtlich abgelehnt
; SCHREIB - a write outside the Datensegment, refused on purpose
; Lektion 18 / Lesson 18
; Zeigt:    Befehle dürfen nur nach 80..FF schreiben. B = 7F zeigt ein Byte unter
;           das Datensegment, ins Codesegment, also wird MOV [B],A mit Fehler 15
;           abgelehnt, und der Speicher bleibt unverändert.
; Achten:   auf die Adresse 7F auf dem Adressbus, dann auf das Fehlerfenster
;           statt des Schreibens.
; Ergebnis: Fehler 15; A = 55, B = 7F, IP = 05, Byte 7F weiter 00.
; Shows:  instructions may write only to 80..FF. B = 7F points one byte below
;         the Datensegment, into the Codesegment, so MOV [B],A is refused with
;         Fehler 15 and memory stays unchanged.
; Watch:  the address 7F on the address bus, then the error window instead of
;         the write.
; Result: Fehler 15; A = 55, B = 7F, IP = 05, byte 7F still 00.
; expect: Fehler 15 A=55 B=7F IP=05 [7F]=00

        MOV A,55
        MOV B,7F        ; just below the Datensegment
        MOV [B],A       ; refused
        INC A           ; never reached
