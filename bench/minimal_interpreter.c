/* The yardstick for the batch runner: a plain switch interpreter of the same
 * machine with only its effects and checks (no undo file, no micro plan, no
 * trace). Usage: minimal_interpreter PROGRAM.CPU STEPS. Prints the changed
 * Datensegment bytes and "Programmende", "Schrittgrenze" or "Fehler N", as
 * cpusim --run --quiet does (without the error text). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { CY = 0x01, ZR = 0x08, NG = 0x80, LAST_CODE = 0x7F };

static uint8_t mem[256];
static uint8_t starts[256]; /* 1 where an instruction of the program starts */

static int length_of(uint8_t op) { return (op & 3) == 3 ? 2 : 1; }

/* The program end as the loader leaves it, and the instruction starts. */
static void prepare(void) {
  unsigned end = mem[0] > LAST_CODE ? LAST_CODE : mem[0];
  unsigned a = 1;
  while (a <= end) {
    starts[a] = 1;
    if (a == end && length_of(mem[a]) == 2 && end < LAST_CODE) end++;
    a += (unsigned)length_of(mem[a]);
  }
  for (a = end + 1; a <= LAST_CODE; a++) mem[a] = 0;
  mem[0] = (uint8_t)end;
}

static uint8_t flags_of(unsigned sum, uint8_t r) {
  return (uint8_t)(((sum >> 8) & CY) | (r == 0 ? ZR : 0) | (r & NG));
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: minimal_interpreter PROGRAM.CPU STEPS\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (f == NULL || fread(mem, 1, sizeof mem, f) != sizeof mem) {
    fprintf(stderr, "minimal_interpreter: cannot read %s\n", argv[1]);
    return 2;
  }
  fclose(f);
  const long limit = atol(argv[2]);
  prepare();
  uint8_t before[256];
  for (int i = 0; i < 256; i++) before[i] = mem[i];

  uint8_t reg[4] = {0, 0, 0, 0}; /* A, B, C, D */
  uint8_t F = 0, ip = 1;
  int error = 0;
  long n = 0;
  for (; ip <= mem[0]; n++) {
    if (n >= limit) break;
    const uint8_t op = mem[ip], nn = mem[(uint8_t)(ip + 1)];
    const int h = (op >> 3) & 3, l = (op >> 1) & 3;
    uint8_t next = (uint8_t)(ip + length_of(op));
    uint8_t* d;    /* destination of the operand field */
    uint8_t s = 0; /* source value */
    uint8_t where; /* memory address written, for [B] and [nn] destinations */
    switch (op) {
      case 0x00 ... 0x1F: { /* jumps */
        int taken = 1;
        if (op < 0x18) {
          static const uint8_t tested[3] = {CY, NG, ZR};
          taken = ((F & tested[(op >> 3) & 3]) != 0) == ((op & 4) != 0);
        }
        if (taken) {
          // clang-format off
          if (nn > mem[0]) { error = 13; goto done; }
          if (!starts[nn]) { error = 14; goto done; }
          // clang-format on
          next = nn;
        }
        break;
      }
      case 0x20 ... 0x37: { /* INC, DEC, NOT of a register, [B] or [nn] */
        // clang-format off
        uint8_t* target = &reg[l];
        where = 0;
        if ((op & 7) == 5) { target = &mem[reg[1]]; where = reg[1]; }
        if ((op & 7) == 7) { target = &mem[nn]; where = nn; }
        if (target != &reg[l] && where < 0x80) { error = 15; goto done; }
        unsigned sum = 0;
        uint8_t r;
        if (op < 0x28) { sum = *target + 1u; r = (uint8_t)sum; }
        else if (op < 0x30) { sum = *target + 0xFFu; r = (uint8_t)sum; }
        else r = (uint8_t)~*target;
        *target = r;
        F = flags_of(sum, r);
        break;
        // clang-format on
      }
      case 0x38 ... 0x3F: /* MOV [nn],A / MOV [nn],C */
        if (nn < 0x80) {
          error = 15;
          goto done;
        }
        mem[nn] = (op & 4) ? reg[2] : reg[0];
        break;
      default: { /* MOV, ADD, AND, OR, XOR, CMP: r,r  r,[B]  r,nn  [B],r  r,[nn] */
        d = &reg[h];
        if ((op & 1) == 0)
          s = reg[l];
        else
          switch (l) {
            case 0: s = mem[reg[1]]; break;
            case 1: s = nn; break;
            case 2:
              if (reg[1] < 0x80 && op < 0xE0) {
                error = 15;
                goto done;
              }
              d = &mem[reg[1]];
              s = reg[h];
              break;
            default: s = mem[nn]; break;
          }
        unsigned sum = 0;
        uint8_t r;
        switch (op >> 5) {
          // clang-format off
          case 2: *d = s; break;
          case 3: sum = (unsigned)*d + s; r = (uint8_t)sum; *d = r; F = flags_of(sum, r); break;
          case 4: r = *d &= s; F = flags_of(0, r); break;
          case 5: r = *d |= s; F = flags_of(0, r); break;
          case 6: r = *d ^= s; F = flags_of(0, r); break;
          default: /* CMP first,second: first - second, nothing stored */
            sum = (unsigned)*d + (uint8_t)(~s + 1);
            r = (uint8_t)sum;
            F = flags_of(sum, r);
            break;
            // clang-format on
        }
        break;
      }
    }
    ip = next;
  }
done:
  for (int a = 0x80; a <= 0xFF; a++)
    if (before[a] != mem[a]) printf("%02X: %02X -> %02X\n", a, before[a], mem[a]);
  if (error)
    printf("Fehler %d\n", error);
  else if (ip > mem[0])
    printf("Programmende\n");
  else
    printf("Schrittgrenze\n");
  printf("A=%02X B=%02X C=%02X D=%02X F=%02X IP=%02X steps %ld\n", reg[0], reg[1], reg[2], reg[3],
         F, ip, n);
  return error ? 2 : (ip > mem[0] ? 0 : 3);
}
