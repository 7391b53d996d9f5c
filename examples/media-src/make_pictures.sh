#!/usr/bin/env bash
# Draws the sample disk's pictures with ImageMagick. Run from anywhere.
set -euo pipefail
im=/usr/bin/convert
d=$(cd "$(dirname "$0")/../disk" && pwd)
mkdir -p "$d/images" "$d/pictures"
# Backgrounds: a night-blue gradient with soft rings, and a small tile for a mosaic.
$im -size 1280x800 gradient:'#1a2a5a'-'#05060f' \
    -fill none -stroke '#2a3f7a' -strokewidth 3 \
    -draw 'circle 1050,650 1050,420' -draw 'circle 1050,650 1050,300' -draw 'circle 160,120 160,40' \
    -quality 90 "$d/images/background.jpg"
$im -size 160x120 xc:'#2b1d0e' -fill '#3a2a16' -draw 'rectangle 0,0 79,59' -draw 'rectangle 80,60 159,119' \
    -fill '#4a3520' -draw 'circle 40,30 40,20' -draw 'circle 120,90 120,80' BMP3:"$d/images/tile.bmp"
$im -size 1280x800 gradient:'#0c3b2e'-'#020a08' -quality 88 "$d/images/green.jpg"
# Title picture: a disc on a white ground (white is its transparent colour).
$im -size 96x96 xc:white -fill '#f0c040' -stroke '#805010' -strokewidth 3 -draw 'circle 48,48 48,6' \
    -fill '#1a2a5a' -stroke none -draw 'circle 48,48 48,36' -fill white -draw 'circle 48,48 48,44' \
    -type TrueColor BMP3:"$d/images/title.bmp"
# Bullets on a magenta ground (transparent), 24x24.
$im -size 24x24 xc:magenta -fill '#ffcc1d' -stroke '#7a5a00' -draw 'polygon 12,2 22,12 12,22 2,12' \
    -type TrueColor BMP3:"$d/images/bullet.bmp"
$im -size 24x24 xc:magenta -fill '#60d0ff' -stroke '#00506a' -draw 'circle 12,12 12,3' \
    -type TrueColor BMP3:"$d/images/bullet-blue.bmp"
# Pictures for the viewer.
$im -size 1600x1000 gradient:'#ff9a3c'-'#5a1b6e' -fill '#fff3c4' -draw 'circle 1150,330 1150,210' \
    -fill '#2b0f33' -draw 'polygon 0,1000 0,700 300,560 620,720 900,600 1250,760 1600,640 1600,1000' \
    -quality 90 "$d/pictures/sunset.jpg"
$im -size 480x360 xc:'#e8eef5' -fill '#3070c0' -draw 'rectangle 60,60 210,300' \
    -fill '#c03030' -draw 'circle 336,180 336,78' -fill '#30a050' -draw 'polygon 252,312 336,198 420,312' \
    -type TrueColor BMP3:"$d/pictures/shapes.bmp"
