"""Which pages of a PDF the pages of another look like: both rendered small in grey (pdftoppm)
and each page of the printed file matched to the nearest page of the original.

page-match.py ORIGINAL PRINTED: prints the original's page numbers (from 1) that the printed
file's pages match, one a line.
"""
import glob
import os
import subprocess
import sys
import tempfile


def pages(pdf, folder, name):
    subprocess.run(["pdftoppm", "-q", "-gray", "-r", "24", "-scale-to-x", "120", "-scale-to-y", "170",
                    pdf, os.path.join(folder, name)], check=True)
    images = []
    for path in sorted(glob.glob(os.path.join(folder, name + "-*.pgm")),
                       key=lambda p: int(p.rsplit("-", 1)[1].split(".")[0])):
        with open(path, "rb") as f:
            data = f.read()
        # P5 WIDTH HEIGHT MAXVAL, then one byte a pixel.
        fields = data.split(maxsplit=4)
        images.append(fields[4])
    return images


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def main():
    original, printed = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        ours = pages(original, folder, "original")
        theirs = pages(printed, folder, "printed")
    for page in theirs:
        nearest = min(range(len(ours)), key=lambda i: distance(ours[i], page))
        print(nearest + 1)


if __name__ == "__main__":
    main()
