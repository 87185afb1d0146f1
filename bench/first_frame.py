#!/usr/bin/env python3
# first_frame.py PROGRAM [ARG...]: starts the program on a 100 x 50 pseudo-terminal, answers y
# at the start question, and prints the seconds from that answer to the end of the first drawn
# day (the end of its synchronized output), which is what a user waits for after Enter.
import os, pty, sys, time, select, fcntl, termios, struct
args = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    os.environ.setdefault("LANG", "C.UTF-8")
    os.execv(args[0], args)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', 50, 100, 0, 0))
buf = b''
def readuntil(pat, t=60):
    global buf
    end = time.time() + t
    while pat not in buf and time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.5)
        if r:
            try: buf += os.read(fd, 65536)
            except OSError: break
    return pat in buf
readuntil(b'(Y or N): ')
buf = b''
t0 = time.monotonic()
os.write(fd, b'y\r')
readuntil(b'\x1b[?2026l')
t1 = time.monotonic()
print('%.3f s' % (t1 - t0))
os.kill(pid, 9)
