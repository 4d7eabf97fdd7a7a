; x86 assembly sample
        .model small
        .data
msg     db      "Hello, world", 13, 10, '$'
count   dw      42
        .code
start:  mov     ax, @data
        mov     ds, ax
        lea     dx, msg         ; the text
        mov     ah, 09h
        int     21h
        fld     st(0)
        ret
        end     start
