# Files of src/app/services, relative to src/app.
