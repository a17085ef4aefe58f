# Compares two callgrind profiles of start-up up to the first buffer swap (written with
# --dump-after=glXSwapBuffers --compress-strings=no --compress-pos=no): the program's and the
# floor window's, by the kind of code that spent the instructions.
# Usage: awk -v program=zantrel -f startup_split.awk PROGRAM_PROFILE FLOOR_PROFILE

function kind(object) {
    if (object ~ "/" program "$") return "the program's own code (" program ")"
    if (object ~ /benchfloor$/) return "the floor window's own code"
    if (object ~ /libLLVM/) return "LLVM (building shader variants)"
    if (object ~ /^\?\?\?$/) return "shader code that LLVM made (JIT), running"
    if (object ~ /libGLX_mesa/) return "Mesa's GLX (driver set-up)"
    if (object ~ /dri|gallium|libGL|glapi/) return "Mesa's llvmpipe and GL"
    if (object ~ /ld-linux/) return "the dynamic loader"
    if (object ~ /libc\.so|libm\.so|libstdc|libgcc/) return "C and C++ runtime"
    if (object ~ /libGLU/) return "GLU"
    if (object ~ /libglut/) return "GLUT"
    if (object ~ /libX|libxcb/) return "Xlib and XCB"
    if (object ~ /libexpat/) return "expat (Mesa's configuration files)"
    return "other libraries"
}

FNR == 1 { side = (FILENAME == ARGV[1]) ? 1 : 2 }
/^ob=/ { object = substr($0, 4); next }
/^calls=/ { after_call = 1; next }
/^[0-9]/ {
    if (after_call) { after_call = 0; next }
    k = kind(object)
    if (k == "the floor window's own code") k = "the program's own code (" program ")"
    cost[k, side] += $2
    seen[k] = 1
    total[side] += $2
    next
}

END {
    printf "| code | %s, M instructions | floor window, M instructions | difference |\n", program
    printf "|---|---:|---:|---:|\n"
    n = 0
    for (k in seen) order[++n] = k
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) {
        a = cost[order[i], 1] - cost[order[i], 2]; b = cost[order[j], 1] - cost[order[j], 2]
        if (b > a) { t = order[i]; order[i] = order[j]; order[j] = t }
    }
    for (i = 1; i <= n; i++)
        printf "| %s | %.1f | %.1f | %+.1f |\n", order[i], cost[order[i], 1] / 1e6, cost[order[i], 2] / 1e6,
            (cost[order[i], 1] - cost[order[i], 2]) / 1e6
    printf "| all | %.1f | %.1f | %+.1f |\n", total[1] / 1e6, total[2] / 1e6, (total[1] - total[2]) / 1e6
}
