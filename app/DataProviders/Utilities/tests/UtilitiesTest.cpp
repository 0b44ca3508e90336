// The tool objects' tests are in their folders; this program gathers them.
