"""The mutation campaign that scripts/mutate-inputs.py runs over what tilvrane-cli reads."""
