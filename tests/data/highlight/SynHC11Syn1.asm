* 68HC11 sample: blink a port
        ORG     $C000
PORTB   EQU     $1004
START   LDAA    #$FF        ; all bits on
        STAA    PORTB
LOOP    DECA
        BNE     LOOP
        JMP     START
MSG     FCC     "Hello"
        END
