# Splits a callgrind profile (written with --compress-strings=no --compress-pos=no) into what
# each kind of code spent, and lists what the program's own frame code calls and who allocates.
# Usage: awk -v program=zantrel -v frames=N -f callgrind_split.awk callgrind.out
# Prints Markdown: the instruction share of each kind, then calls a frame.

function kind(object) {
    if (object ~ "/" program "$") return "the program's own code (" program ")"
    if (object ~ /libGLU/) return "GLU"
    if (object ~ /libglut/) return "GLUT"
    if (object ~ /dri|gallium|libGL|glapi|libLLVM|^\?\?\?$/) return "GL and Mesa's llvmpipe (JIT code included)"
    if (object ~ /libc\.so|libm\.so|ld-linux|libstdc|libgcc/) return "C and C++ runtime"
    if (object ~ /libX|libxcb/) return "Xlib and XCB"
    if (object ~ /swapcount/) return "the swap counter (measuring)"
    return "other"
}

/^ob=/ { object = substr($0, 4); next }
/^fn=/ { function_name = substr($0, 4); in_call = 0; next }
/^cfn=/ { callee = substr($0, 5); next }
/^calls=/ {
    split(substr($0, 7), words, " ")
    calls[function_name " -> " callee] += words[1]
    caller_object[function_name] = object
    after_call = 1
    next
}
/^[0-9]/ {
    if (after_call) { after_call = 0; next } # the call's inclusive cost, counted at the callee
    self[kind(object)] += $2
    total += $2
    next
}

# Prints rows[1..count] ("label|value") as table rows, largest value first.
function print_sorted(rows, count, format,    i, j, t, a, b) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) {
        split(rows[i], a, "|"); split(rows[j], b, "|")
        if (b[2] + 0 > a[2] + 0) { t = rows[i]; rows[i] = rows[j]; rows[j] = t }
    }
    for (i = 1; i <= count; i++) { split(rows[i], a, "|"); printf format, a[1], a[2] }
}

END {
    printf "| code | instructions a frame | share |\n|---|---:|---:|\n"
    n = 0
    for (k in self) order[++n] = k
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (self[order[j]] > self[order[i]]) { t = order[i]; order[i] = order[j]; order[j] = t }
    for (i = 1; i <= n; i++)
        printf "| %s | %.0f | %.3f%% |\n", order[i], self[order[i]] / frames, 100 * self[order[i]] / total
    printf "| all | %.0f | 100%% |\n\n", total / frames

    printf "Calls a frame made by the program's own frame code (GL's entry points are GLVND stubs\n"
    printf "without symbols, so they show as addresses):\n\n"
    printf "| caller -> callee | calls a frame |\n|---|---:|\n"
    n = 0
    for (pair in calls) {
        split(pair, ends, " -> ")
        if (caller_object[ends[1]] ~ "/" program "$" && ends[1] !~ /^idle/)
            rows[++n] = sprintf("`%s`|%.1f", pair, calls[pair] / frames)
    }
    print_sorted(rows, n, "| %s | %s |\n")
    delete rows

    printf "\nAllocations a frame (calls of malloc, calloc, realloc), by the caller's library:\n\n"
    printf "| caller | calls a frame |\n|---|---:|\n"
    n = 0
    for (pair in calls) {
        split(pair, ends, " -> ")
        if (ends[2] ~ /^(malloc|calloc|realloc)$/ && caller_object[ends[1]] !~ /swapcount|libc\.so/) {
            label = (ends[1] ~ /^0x/ ? "" : "`" ends[1] "` in ") kind(caller_object[ends[1]])
            allocations[label] += calls[pair] / frames
        }
    }
    for (label in allocations) rows[++n] = sprintf("%s|%.1f", label, allocations[label])
    print_sorted(rows, n, "| %s | %s |\n")
}
