// The value marker that carries a byte along the diagram, and its routes.
// Every slide and route leaves the screen as it was.
#pragma once
#include <cstdint>

// Pause after each slide step in ms (25 unless set; 0 leaves the pauses out).
void SetSlidePause(int ms);
int SlidePause();
// Called after each slide step (nullptr: nothing), so keys can be taken during a slide.
void SetSlideStepHook(void (*hook)());
// Draws the marker box with the value at (x, y) and captures its image.
void DrawValueMarker(int16_t x, int16_t y, uint8_t value);
// Slides the marker from (x1, y) horizontally towards x2, 5 units per pause; then gone.
void SlideMarkerX(int16_t x1, int16_t y, int16_t x2, uint8_t value);
// Slides the marker from (x, y1) vertically towards y2, 4 units per pause; then gone.
void SlideMarkerY(int16_t x, int16_t y1, int16_t y2, uint8_t value);
// Route to the address box: source 1 B, 5 IP, 7/8 memory byte at address, 9 second byte.
void AnimateToAddressBus(uint8_t source, uint8_t address, uint8_t value);
// Route from the Codesegment window to the OP-Code box.
void AnimateFetchToInstructionRegister(uint8_t value);
// Route from the F row to the Steuerwerk cell.
void AnimateFlagsToControlUnit(uint8_t value);
// Route to the OP row: source register slot 0..6, 7/8 memory byte at address, 9+ second byte.
void AnimateToOperand(uint8_t source, uint8_t address, uint8_t value);
// Route from the A row to the A2 row.
void AnimateAToA2(uint8_t value);
// Route from the A row to register slot 1..5 or (7/8) the memory cell at address.
void AnimateAToDestination(uint8_t destination, uint8_t address, uint8_t value);
// Route from the ALU output to the A row.
void AnimateAluToA(uint8_t value);
// Route from the ALU to the F row.
void AnimateAluToFlags(uint8_t value);
