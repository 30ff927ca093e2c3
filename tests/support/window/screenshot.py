"""Reading a screenshot of the virtual display for the window tests: the whole picture as rows of
8-bit RGB, through ImageMagick's convert."""
import subprocess


def load(path):
    """Returns (width, height, pixels): pixels are bytes, three per pixel, row after row."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6 width height maxval, separated by blanks and comments
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]
