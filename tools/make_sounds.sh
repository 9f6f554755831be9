#!/bin/sh
# Makes the game's short sounds under assets/sounds/ from sox synthesis (Debian: sox, vorbis-tools).
# Run from the repository root: tools/make_sounds.sh
# Every sound starts with a few milliseconds of fade-in (no click), ends in a fade, and is normalised to
# -3 dBFS so nothing clips; all but the level-up fanfare are under one second.
set -eu
out=assets/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# sox in repeatable mode, 44.1 kHz mono, no dither noise
SOX="sox -V1 -R -D"
RATE="-r 44100 -c 1"

note() { # note NAME SECONDS VOICE FREQ [extra synth args...]: one shaped tone into $tmp/NAME.wav
    name=$1 len=$2 voice=$3 freq=$4
    shift 4
    $SOX -n $RATE "$tmp/$name.wav" synth "$len" "$voice" "$freq" "$@" fade q 0.01 "$len" "$(echo "$len * 0.8" | bc -l)"
}

finish() { # finish NAME INPUT... : join, soften, normalise, encode
    name=$1
    shift
    $SOX "$@" $RATE "$tmp/$name-joined.wav"
    $SOX "$tmp/$name-joined.wav" -b 16 "$tmp/$name-final.wav" highpass 60 lowpass 9000 gain -n -3
    oggenc -Q -q 4 -s 1 -o "$out/$name.ogg" "$tmp/$name-final.wav"
}

# UI click (the button sound): a soft wooden tick
$SOX -n $RATE "$tmp/click.wav" synth 0.05 pluck 1100 synth 0.05 sine amod 900 fade q 0.002 0.05 0.04 lowpass 5000
finish button "$tmp/click.wav"

# Coin: two bright bell tones, the second a fourth higher
note c1 0.09 sine 1568 sine mix 3136
note c2 0.32 sine 2093 sine mix 4186
$SOX "$tmp/c2.wav" "$tmp/c2r.wav" reverb 20 50 30
finish coin "$tmp/c1.wav" "$tmp/c2r.wav"

# Level-up fanfare: a rising arpeggio and a held major chord (about 1.6 s)
i=0
for f in 523.25 659.25 783.99 1046.5; do
    note "f$i" 0.13 triangle "$f"
    i=$((i + 1))
done
$SOX -n -r 44100 -c 4 "$tmp/fch4.wav" synth 1.0 triangle 523.25 triangle 659.25 triangle 783.99 triangle 1046.5 \
    fade q 0.01 1.0 0.7
$SOX "$tmp/fch4.wav" $RATE "$tmp/fchv.wav" remix - tremolo 6 20
$SOX "$tmp/f0.wav" "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f3.wav" "$tmp/fchv.wav" "$tmp/fan.wav"
$SOX "$tmp/fan.wav" "$tmp/fanr.wav" lowpass 3500 reverb 35 50 60 pad 0 0.1
finish levelup "$tmp/fanr.wav"

# Building done: two hammer knocks and a chime
$SOX -n $RATE "$tmp/k.wav" synth 0.08 brownnoise synth 0.08 sine amod 180 fade q 0.003 0.08 0.07 lowpass 1800
$SOX -n $RATE "$tmp/gap.wav" trim 0 0.06
note bell 0.5 sine 1318.5 sine mix 1975.5
$SOX "$tmp/bell.wav" "$tmp/bellr.wav" reverb 25 50 40
finish building_done "$tmp/k.wav" "$tmp/gap.wav" "$tmp/k.wav" "$tmp/gap.wav" "$tmp/bellr.wav"

# Hire: a cheerful plucked rise
note h1 0.14 pluck 783.99
note h2 0.38 pluck 1046.5
finish hire "$tmp/h1.wav" "$tmp/h2.wav"

# Fight hit: a short soft thud with a little crack on top
$SOX -n $RATE "$tmp/thud.wav" synth 0.16 sine 140-60 fade q 0.003 0.16 0.12
$SOX -n $RATE "$tmp/crack.wav" synth 0.16 whitenoise fade q 0.002 0.16 0.14 lowpass 3000 vol 0.35
$SOX -m "$tmp/thud.wav" "$tmp/crack.wav" "$tmp/hit.wav"
finish fight_hit "$tmp/hit.wav"

# Unit leaves: two falling soft notes
note l1 0.2 triangle 659.25
note l2 0.45 triangle 493.88
$SOX "$tmp/l2.wav" "$tmp/l2r.wav" reverb 20 50 30
$SOX "$tmp/l1.wav" "$tmp/l2r.wav" "$tmp/leave.wav" lowpass 3000
finish unit_leave "$tmp/leave.wav"

# Night falls: a low chord sinking into quiet
$SOX -n -r 44100 -c 3 "$tmp/night3.wav" synth 0.9 sine 220-196 sine 329.63-293.66 sine 440-392 \
    fade q 0.12 0.9 0.55
$SOX "$tmp/night3.wav" $RATE "$tmp/night.wav" remix - tremolo 3 25
$SOX "$tmp/night.wav" "$tmp/nightr.wav" reverb 40 50 70 trim 0 0.95
finish night_falls "$tmp/nightr.wav"

# Day breaks: a bright rising arpeggio
note d1 0.16 sine 523.25 sine mix 1046.5
note d2 0.16 sine 783.99 sine mix 1567.98
note d3 0.5 sine 1318.51 sine mix 2637.02
$SOX "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/d3.wav" "$tmp/day.wav"
$SOX "$tmp/day.wav" "$tmp/dayr.wav" reverb 30 50 50 trim 0 0.95
finish day_breaks "$tmp/dayr.wav"

for f in "$out"/*.ogg; do
    printf '%s %ss\n' "$f" "$(soxi -D "$f")"
done
