# Files of src/app/controls, relative to src/app.
